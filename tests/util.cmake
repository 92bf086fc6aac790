# Tests of util/.

# Tests of the construction part.

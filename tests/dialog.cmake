# Tests of the dialog part.

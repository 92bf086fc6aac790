# Tests of the keys part.

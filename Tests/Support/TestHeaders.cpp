// Only builds the suites' shared precompiled header.

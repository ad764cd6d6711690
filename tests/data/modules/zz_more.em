// Read in name order after sample.em; the first declaration is already known.
splitwords( other );
Print( anything, console_color := "" );

// Keeps a folder without sources of its own a valid library.

"""Small helpers shared by the build-time generators."""


def write_if_changed(path, data):
    """Writes the bytes unless the file already holds them, so that an unchanged output keeps its
    time stamp and what depends on it is not rebuilt."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)

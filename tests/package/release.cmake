# the release's checks

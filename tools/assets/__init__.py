"""The asset pack generator: every picture and sound the client loads, drawn here."""

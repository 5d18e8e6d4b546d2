// The clients of outside services live in this folder.

# Published constructions of the response-surface designs, as point sets in coded units, for
# response_surface_designs_test.cpp: Box-Behnken designs of 3, 4 and 5 factors (every pair of
# factors at +-1 with the others at 0, then centre points) and central composite designs (full
# cube, axial points at the rotatable alpha = (cube runs)^(1/4), centre points).
bbd <- function(k, centres) {
  rows <- list()
  for (p in combn(k, 2, simplify = FALSE)) {
    g <- expand.grid(a = c(-1, 1), b = c(-1, 1))
    for (i in seq_len(nrow(g))) { x <- rep(0, k); x[p] <- unlist(g[i, ]); rows[[length(rows) + 1]] <- x }
  }
  for (i in seq_len(centres)) rows[[length(rows) + 1]] <- rep(0, k)
  do.call(rbind, rows)
}
ccd <- function(k, centres) {
  cube <- as.matrix(expand.grid(rep(list(c(-1, 1)), k)))
  alpha <- (2^k)^(1/4)
  axial <- do.call(rbind, lapply(seq_len(k), function(j) { a <- matrix(0, 2, k); a[1, j] <- -alpha; a[2, j] <- alpha; a }))
  rbind(cube, axial, matrix(0, centres, k))
}
key <- function(m) sort(apply(round(m, 6), 1, paste, collapse = " "))
for (k in 3:5) { cat("BBD", k, "\n"); writeLines(key(bbd(k, if (k <= 4) 3 else 6))) }
for (k in 2:3) { cat("CCD", k, "\n"); writeLines(key(ccd(k, if (k == 2) 5 else 6))) }

# R's k-means (MacQueen) on the data of bench/kmeans.cpp: 10^6 rows of 5 columns, row i near
# centre i mod 5 (3 in column i mod 5: the clusters overlap and take many passes), from the first 5 rows as centres. Prints the elapsed time of one run.
n <- 1000000L; p <- 5L; k <- 5L
u <- numeric(n * p)
s <- 20261214
for (j in seq_len(n * p)) { s <- (s * 16807) %% 2147483647; u[j] <- s / 2147483647 }
x <- matrix(10 * u, nrow = n, ncol = p, byrow = TRUE)
g <- (seq_len(n) - 1L) %% k
for (v in seq_len(p)) x[g == v - 1L, v] <- x[g == v - 1L, v] + 3
# R's default stops after 10 passes; the command runs until a pass moves nothing.
for (limit in c(10L, 1000L)) {
  t <- system.time(km <- kmeans(x, x[1:k, ], algorithm = "MacQueen", iter.max = limit))
  cat("iter.max", limit, ": elapsed", t[["elapsed"]], "s, passes", km$iter, "\n")
  print(km$size)
}

# The reference of bench/pca.cpp: eigen(cor(x), symmetric = TRUE) on 10^6 rows by 20 columns.
set.seed(20261214)
n <- 1e6; p <- 20
common <- rnorm(n)
x <- sapply(1:p, function(c) 10 * c + 0.5 * c * common + rnorm(n))
print(system.time(e <- eigen(cor(x), symmetric = TRUE)))

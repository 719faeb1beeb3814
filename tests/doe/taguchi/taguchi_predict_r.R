# Reference values of the Taguchi predictions, computed from the additive model with tapply.
#   Rscript tests/doe/taguchi/taguchi_predict_r.R
# The published L9 moisture example (factors A-D, four replications per run). Each characteristic
# is predicted as T + sum(level mean - T), plus for an interaction of A and B the cell mean at
# (a, b) minus both level means plus T.
L9 <- matrix(c(1,1,1,1, 1,2,2,2, 1,3,3,3, 2,1,2,3, 2,2,3,1, 2,3,1,2, 3,1,3,2, 3,2,1,3, 3,3,2,1),
             ncol = 4, byrow = TRUE)
y9 <- matrix(c(18.5,21.2,20.5,19.3, 16.8,17.3,20.9,18.5, 21.1,21.8,20.6,19.4, 20.2,17.7,19.8,20.8,
               16.2,21.5,21.2,21.4, 18.3,18.5,17.8,17.2, 20.6,21.4,16.8,19.5, 17.5,20.0,21.0,20.4,
               20.4,18.8,19.6,18.3), ncol = 4, byrow = TRUE)
sn2 <- apply(y9, 1, function(y) 10 * log10(mean(y)^2 / var(y)))
means <- apply(y9, 1, mean); sds <- apply(y9, 1, sd); lsd <- log(sds)
predict_at <- function(stat, mains, levels, inter = NULL) {
  T <- mean(stat); p <- T
  lm <- list()
  for (i in seq_along(mains)) {
    m <- tapply(stat, L9[, mains[i]], mean)[as.character(levels[i])]
    lm[[as.character(mains[i])]] <- m
    p <- p + m - T
  }
  if (!is.null(inter)) {
    a <- inter[1]; b <- inter[2]
    la <- levels[match(a, mains)]; lb <- levels[match(b, mains)]
    cell <- tapply(stat, list(L9[, a], L9[, b]), mean)[la, lb]
    p <- p + cell - lm[[as.character(a)]] - lm[[as.character(b)]] + T
  }
  unname(p)
}
fmt <- function(v) paste(sprintf("%.4f", v), collapse = "  ")
cases <- list(list("all four at 1 3 1 3", 1:4, c(1, 3, 1, 3), NULL),
              list("all four at 2 3 1 1", 1:4, c(2, 3, 1, 1), NULL),
              list("B and C at 3 1", c(2, 3), c(3, 1), NULL),
              list("A, B and AB at 1 3", c(1, 2), c(1, 3), c(1, 2)))
for (case in cases) {
  v <- sapply(list(sn2, means, sds, lsd), predict_at, mains = case[[2]], levels = case[[3]], inter = case[[4]])
  cat(sprintf("%s: %s\n", case[[1]], fmt(v)))
}

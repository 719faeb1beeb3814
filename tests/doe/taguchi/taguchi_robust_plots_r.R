# Reference values of the %ROBUST plots: the plotted main effects (tapply of the runs' statistic by
# each factor's level) and the interaction plots' cell means (tapply by the levels of two factors,
# the first factor's level changing fastest, empty cells left out).
#   Rscript tests/doe/taguchi/taguchi_robust_plots_r.R
# L9: the published moisture-content example (factors A-D, four replications, S/N nominal is best
# 10*log10(mean^2/var)). L18: the published L18 layout (factors A-H), three replications, the runs'
# means.
L9 <- matrix(c(1,1,1,1, 1,2,2,2, 1,3,3,3, 2,1,2,3, 2,2,3,1, 2,3,1,2, 3,1,3,2, 3,2,1,3, 3,3,2,1),
             ncol = 4, byrow = TRUE)
y9 <- matrix(c(18.5,21.2,20.5,19.3, 16.8,17.3,20.9,18.5, 21.1,21.8,20.6,19.4, 20.2,17.7,19.8,20.8,
               16.2,21.5,21.2,21.4, 18.3,18.5,17.8,17.2, 20.6,21.4,16.8,19.5, 17.5,20.0,21.0,20.4,
               20.4,18.8,19.6,18.3), ncol = 4, byrow = TRUE)
L18 <- matrix(c(1,1,1,1,1,1,1,1, 1,1,2,2,2,2,2,2, 1,1,3,3,3,3,3,3, 1,2,1,1,2,2,3,3, 1,2,2,2,3,3,1,1,
                1,2,3,3,1,1,2,2, 1,3,1,2,1,3,2,3, 1,3,2,3,2,1,3,1, 1,3,3,1,3,2,1,2, 2,1,1,3,3,2,2,1,
                2,1,2,1,1,3,3,2, 2,1,3,2,2,1,1,3, 2,2,1,2,3,1,3,2, 2,2,2,3,1,2,1,3, 2,2,3,1,2,3,2,1,
                2,3,1,3,2,3,1,2, 2,3,2,1,3,1,2,3, 2,3,3,2,1,2,3,1), ncol = 8, byrow = TRUE)
y18 <- matrix(c(2.13,2.37,2.21, 1.82,1.95,1.77, 2.44,2.61,2.50, 1.65,1.92,1.71, 2.05,2.11,1.98,
                2.71,2.58,2.66, 1.93,2.20,2.04, 2.36,2.29,2.47, 1.74,1.69,1.88, 2.52,2.40,2.61,
                2.01,2.16,1.95, 1.88,1.79,2.02, 2.27,2.35,2.19, 1.61,1.83,1.70, 2.49,2.57,2.38,
                2.12,1.97,2.08, 2.30,2.44,2.26, 1.79,1.91,1.85), ncol = 3, byrow = TRUE)
fmt <- function(v) paste(sprintf("%.10g", v), collapse = ", ")
emit <- function(name, v) cat(sprintf("    {\"%s\", {%s}},\n", name, fmt(v)))
cells <- function(design, stat, i, j) {
  m <- as.vector(tapply(stat, list(design[, i], design[, j]), mean))
  m[!is.na(m)]
}
sn9 <- apply(y9, 1, function(y) 10 * log10(mean(y)^2 / var(y)))
for (j in 1:4) emit(sprintf("L9 sn main %d", j), tapply(sn9, L9[, j], mean))
emit("L9 sn overall", mean(sn9))
for (p in list(c(1, 2), c(2, 1), c(3, 4)))
  emit(sprintf("L9 sn cells %d %d", p[1], p[2]), cells(L9, sn9, p[1], p[2]))
m18 <- apply(y18, 1, mean)
for (p in list(c(1, 2), c(2, 8)))
  emit(sprintf("L18 mean cells %d %d", p[1], p[2]), cells(L18, m18, p[1], p[2]))

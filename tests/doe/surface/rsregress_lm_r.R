# Reference values of the response-surface regression tests (rsregress_fit_test.cpp): a central
# composite design in two factors with two blocks and replicated centre points, fitted by lm in
# coded units (factors at -1/+1, axial points at +-1.414214) and in uncoded units (A from 10 to
# 20, B from 100 to 300). Run: Rscript rsregress_lm_r.R
a <- 1.414214
A <- c(-1, 1, -1, 1, 0, 0, 0, -a, a, 0, 0, 0, 0, 0)
B <- c(-1, -1, 1, 1, 0, 0, 0, 0, 0, -a, a, 0, 0, 0)
blk <- factor(c(rep(1, 7), rep(2, 7)))
y <- c(43.1, 52.3, 48.8, 61.2, 56.4, 55.9, 57.1, 41.7, 60.5, 46.0, 55.3, 57.8, 56.6, 58.0)
contrasts(blk) <- contr.sum(2)
show <- function(f, name) {
  s <- summary(f)$coefficients
  cat(name, "coef = {", paste(sprintf("%.12g", s[, 1]), collapse = ", "), "};\n")
  cat(name, "se = {", paste(sprintf("%.12g", s[, 2]), collapse = ", "), "};\n")
  a <- anova(f)
  cat(name, "seq = {", paste(sprintf("%.12g", a[, 2]), collapse = ", "), "};\n")
  cat(name, "sigma =", sprintf("%.12g", summary(f)$sigma), "\n")
}
coded <- lm(y ~ blk + A + B + I(A^2) + I(B^2) + A:B)
show(coded, "coded")
# adjusted SS of the square group and the linear group (drop both columns)
full <- deviance(coded)
sq <- deviance(lm(y ~ blk + A + B + A:B)) - full
lin <- deviance(lm(y ~ blk + I(A^2) + I(B^2) + A:B)) - full
cat("adj square =", sprintf("%.12g", sq), " adj linear =", sprintf("%.12g", lin), "\n")
# pure error: replicated centre points within each block
pe <- sum(tapply(y[A == 0 & B == 0], blk[A == 0 & B == 0], function(v) sum((v - mean(v))^2)))
cat("pure error =", sprintf("%.12g", pe), "\n")
U <- 15 + 5 * A
V <- 200 + 100 * B
uncoded <- lm(y ~ blk + U + V + I(U^2) + I(V^2) + U:V)
show(uncoded, "uncoded")

# Orthogonal gradient projection rotation with the Crawford-Ferguson family (as GPArotation's
# GPForth with cfT), written out here because GPArotation is not installed.
cf <- function(L, kappa) {
  p <- nrow(L); m <- ncol(L); L2 <- L^2
  N <- matrix(1, m, m) - diag(m); M <- matrix(1, p, p) - diag(p)
  f1 <- (1 - kappa) * sum(diag(crossprod(L2, L2 %*% N))) / 4
  f2 <- kappa * sum(diag(crossprod(L2, M %*% L2))) / 4
  list(f = f1 + f2, Gq = (1 - kappa) * L * (L2 %*% N) + kappa * L * (M %*% L2))
}
gpforth <- function(A, kappa, eps = 1e-10, maxit = 5000) {
  W <- sqrt(rowSums(A^2)); A <- A / W
  Tm <- diag(ncol(A)); al <- 1
  L <- A %*% Tm; v <- cf(L, kappa); G <- crossprod(A, v$Gq); f <- v$f
  for (it in 1:maxit) {
    M <- crossprod(Tm, G); S <- (M + t(M)) / 2; Gp <- G - Tm %*% S
    s <- sqrt(sum(diag(crossprod(Gp)))); if (s < eps) break
    al <- 2 * al
    for (i in 0:10) {
      X <- Tm - al * Gp; UDV <- svd(X); Tt <- UDV$u %*% t(UDV$v)
      L <- A %*% Tt; vt <- cf(L, kappa)
      if (vt$f < f - 0.5 * s^2 * al) break
      al <- al / 2
    }
    Tm <- Tt; f <- vt$f; G <- crossprod(A, vt$Gq)
  }
  (A %*% Tm) * W
}
x <- as.matrix(mtcars[, c("mpg","disp","hp","drat","wt","qsec")])
R <- cor(x); e <- eigen(R, symmetric = TRUE); p <- 6; m <- 3
L <- e$vectors[, 1:m] %*% diag(sqrt(e$values[1:m]))
fmt <- function(m) cat(paste0("{", apply(m, 1, function(r) paste(sprintf("%.17g", r), collapse=", ")), "},\n"), sep="")
cat("quartimax\n"); fmt(gpforth(L, 0))
cat("equamax\n"); fmt(gpforth(L, m / (2 * p)))
cat("orthomax\n"); fmt(gpforth(L, 0.5 / p))
cat("varimax3\n"); fmt(gpforth(L, 1 / p))
cat("varimaxR\n"); fmt(unclass(varimax(L, eps=1e-12)$loadings))

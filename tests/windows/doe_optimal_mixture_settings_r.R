# The design statistics of the OptDesign command of doe_optimal_mixture_settings_retrieve (rows
# 8 10 5 9 6 3 5 of its simplex design chosen for the model A B C AC BC ABC), by R: the
# determinant and trace of X'X and the leverages.
A <- c(1/2, 1/6, 1, 2/3, 0, 1/3, 1/6, 0, 1/2, 0)
B <- c(1/2, 2/3, 0, 1/6, 1/2, 1/3, 1/6, 1, 0, 0)
C <- 1 - A - B
rows <- c(8, 10, 5, 9, 6, 3, 5)
a <- A[rows]; b <- B[rows]; cc <- C[rows]
X <- cbind(a, b, cc, a * cc, b * cc, a * b * cc)
XtX <- t(X) %*% X
h <- diag(X %*% solve(XtX) %*% t(X))
cat(sprintf("det %.9f\ntrace %.4f\nV %.4f\nmaxlev %.4f\nG %.4f\n", det(XtX),
            sum(diag(solve(XtX))), mean(h), max(h), mean(h) / max(h)))

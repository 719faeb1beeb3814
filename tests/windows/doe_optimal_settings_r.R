# The design statistics of the OptDesign command of doe_optimal_settings (rows 3 8 5 11 6 3 of
# its central composite design chosen by Fedorov's method for the model A B AA BB), by R.
A <- c(1, -1, -sqrt(2), -1, sqrt(2), 0, 0, 0, 0, 0, 0, 1, 0)
B <- c(1, -1, 0, 1, 0, 0, 0, -sqrt(2), 0, 0, sqrt(2), -1, 0)
rows <- c(3, 8, 5, 11, 6, 3)
X <- cbind(1, A[rows], B[rows], A[rows]^2, B[rows]^2)
XtX <- t(X) %*% X
H <- X %*% solve(XtX) %*% t(X)
h <- diag(H)
cat(sprintf("det %.4f\ntrace %.4f\nV %.4f\nmaxlev %.4f\nG %.4f\n", det(XtX), sum(diag(solve(XtX))), mean(h), max(h), mean(h)/max(h)))
e <- eigen(XtX)$values
cat(sprintf("cond(XtX) %.4f  sqrt %.4f\n", max(e)/min(e), sqrt(max(e)/min(e))))
# The condition number is that of the correlation matrix of the model's columns (the constant
# left out): the ratio of its largest to smallest eigenvalue.
R <- cor(X[, -1])
r <- eigen(R)$values
cat(sprintf("cond(cor) %.4f  sqrt %.4f\n", max(r)/min(r), sqrt(max(r)/min(r))))

C     NATURAL CUBIC SPLINE: COEFFICIENTS BY THE TRIDIAGONAL ALGORITHM,
C     EVALUATION BY BINARY SEARCH.  WORK SPACE IS TAKEN FROM BLANK
C     COMMON, WHICH THE CALLER LAYS OUT DIFFERENTLY.
      SUBROUTINE SPLINE(N, X, Y, B, C, D)
      INTEGER N, NM1, I, IB
      DOUBLE PRECISION X(N), Y(N), B(N), C(N), D(N), T
      IF (N .LT. 2) RETURN
      NM1 = N - 1
      IF (N .LT. 3) GO TO 50
C     SET UP THE TRIDIAGONAL SYSTEM: B DIAGONAL, D OFF-DIAGONAL,
C     C RIGHT-HAND SIDE
      D(1) = X(2) - X(1)
      C(2) = (Y(2) - Y(1))/D(1)
      DO 10 I = 2, NM1
         D(I) = X(I+1) - X(I)
         B(I) = 2.0D0*(D(I-1) + D(I))
         C(I+1) = (Y(I+1) - Y(I))/D(I)
         C(I) = C(I+1) - C(I)
   10 CONTINUE
C     NATURAL END CONDITIONS
      B(1) = 1.0D0
      B(N) = 1.0D0
      C(1) = 0.0D0
      C(N) = 0.0D0
      D(1) = 0.0D0
C     FORWARD ELIMINATION
      DO 20 I = 2, N
         IF (I .EQ. N) GO TO 20
         T = D(I-1)/B(I-1)
         B(I) = B(I) - T*D(I-1)
         C(I) = C(I) - T*C(I-1)
   20 CONTINUE
C     BACK SUBSTITUTION
      C(N) = 0.0D0
      DO 30 IB = 1, NM1 - 1
         I = N - IB
         C(I) = (C(I) - D(I)*C(I+1))/B(I)
   30 CONTINUE
C     POLYNOMIAL COEFFICIENTS
      DO 40 I = 1, NM1
         T = X(I+1) - X(I)
         B(I) = (Y(I+1) - Y(I))/T - T*(C(I+1) + 2.0D0*C(I))
         D(I) = (C(I+1) - C(I))/T
         C(I) = 3.0D0*C(I)
   40 CONTINUE
      B(N) = B(NM1) + (X(N) - X(NM1))*(2.0D0*C(NM1) + 3.0D0*D(NM1)
     1       *(X(N) - X(NM1)))
      C(N) = 0.0D0
      D(N) = 0.0D0
      RETURN
   50 B(1) = (Y(2) - Y(1))/(X(2) - X(1))
      C(1) = 0.0D0
      D(1) = 0.0D0
      B(2) = B(1)
      C(2) = 0.0D0
      D(2) = 0.0D0
      RETURN
      END
C
      DOUBLE PRECISION FUNCTION SEVAL(N, U, X, Y, B, C, D)
      INTEGER N, I, J, K
      DOUBLE PRECISION U, X(N), Y(N), B(N), C(N), D(N), DX
      SAVE I
      DATA I /1/
      IF (I .GE. N) I = 1
      IF (U .LT. X(I)) GO TO 10
      IF (U .LE. X(I+1)) GO TO 30
   10 I = 1
      J = N + 1
   20 K = (I + J)/2
      IF (U .LT. X(K)) J = K
      IF (U .GE. X(K)) I = K
      IF (J .GT. I + 1) GO TO 20
   30 DX = U - X(I)
      SEVAL = Y(I) + DX*(B(I) + DX*(C(I) + DX*D(I)))
      RETURN
      END

C     Simpson integration through a dummy function (a call inside an
C     x87 expression at -O3) and a small linear solve with COMMON and DATA.
      PROGRAM SIMPGS
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(3,3), B(3), X(3)
      COMMON /CNT/ NCALL
      EXTERNAL F
      DATA A /4.D0,1.D0,2.D0, 1.D0,5.D0,1.D0, 2.D0,1.D0,6.D0/
      DATA B /7.D0, 7.D0, 9.D0/
      NCALL = 0
      S = SIMP(F, 0.D0, 1.D0, 10)
      WRITE (6,100) S, NCALL
  100 FORMAT (' INTEGRAL =', F12.8, ' CALLS =', I4)
      CALL GAUSS(A, B, X, 3)
      WRITE (6,110) (X(I), I=1,3)
  110 FORMAT (' X =', 3F10.5)
      END
      DOUBLE PRECISION FUNCTION F(X)
      DOUBLE PRECISION X
      COMMON /CNT/ NCALL
      NCALL = NCALL + 1
      F = 4.D0 / (1.D0 + X*X)
      END
      DOUBLE PRECISION FUNCTION SIMP(G, A, B, N)
      DOUBLE PRECISION G, A, B, H, S
      EXTERNAL G
      H = (B - A) / N
      S = G(A) + G(B)
      DO 10 I = 1, N-1
         IF (MOD(I,2) .EQ. 1) THEN
            S = S + 4.D0*G(A + I*H)
         ELSE
            S = S + 2.D0*G(A + I*H)
         END IF
   10 CONTINUE
      SIMP = S * H / 3.D0
      END
      SUBROUTINE GAUSS(A, B, X, N)
      DOUBLE PRECISION A(N,N), B(N), X(N), F
      DO 20 K = 1, N-1
         DO 20 I = K+1, N
            F = A(I,K) / A(K,K)
            DO 15 J = K, N
               A(I,J) = A(I,J) - F*A(K,J)
   15       CONTINUE
            B(I) = B(I) - F*B(K)
   20 CONTINUE
      DO 30 I = N, 1, -1
         X(I) = B(I)
         DO 25 J = I+1, N
            X(I) = X(I) - A(I,J)*X(J)
   25    CONTINUE
         X(I) = X(I) / A(I,I)
   30 CONTINUE
      END

C     LU DECOMPOSITION WITH PARTIAL PIVOTING, SOLVE, SINGULAR CASE
      PROGRAM LUTEST
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      PARAMETER (NMAX=8)
      DIMENSION A(NMAX,NMAX), A0(NMAX,NMAX), B(NMAX), X(NMAX), R(NMAX)
      INTEGER IPIV(NMAX)
      COMMON /STATS/ NSWAP, NFLOP
      N = 6
      NSWAP = 0
      NFLOP = 0
      DO 20 J = 1, N
         DO 10 I = 1, N
            A(I,J) = 1.0D0 / DBLE(I + J - 1)
            IF (I .EQ. J) A(I,J) = A(I,J) + DBLE(N - I)
            IF (MOD(I*J,5) .EQ. 0) A(I,J) = -A(I,J)
            A0(I,J) = A(I,J)
   10    CONTINUE
         B(J) = DBLE(J) - 3.5D0
   20 CONTINUE
      CALL LUDEC(A, NMAX, N, IPIV, DET, IERR)
      WRITE (*,'(A,I2,A,I3)') ' IERR=', IERR, ' SWAPS=', NSWAP
      WRITE (*,'(A,1PE16.8)') ' DET=', DET
      WRITE (*,'(A,8I3)') ' PIV=', (IPIV(I), I = 1, N)
      DO 30 I = 1, N
         X(I) = B(I)
   30 CONTINUE
      CALL LUSOL(A, NMAX, N, IPIV, X)
      DO 50 I = 1, N
         S = -B(I)
         DO 40 J = 1, N
            S = S + A0(I,J) * X(J)
   40    CONTINUE
         R(I) = S
   50 CONTINUE
      RN = 0.0D0
      DO 60 I = N, 1, -1
         RN = DMAX1(RN, DABS(R(I)))
   60 CONTINUE
      WRITE (*,'(A,6F12.7)') ' X=', (X(I), I = 1, N)
      IF (RN .LT. 1.0D-12) THEN
         WRITE (*,*) 'RESIDUAL OK'
      ELSE
         WRITE (*,*) 'RESIDUAL BAD', RN
      END IF
      WRITE (*,'(A,I6)') ' FLOPS=', NFLOP
C     SINGULAR MATRIX
      DO 80 J = 1, 3
         DO 70 I = 1, 3
            A(I,J) = DBLE(I*J)
   70    CONTINUE
   80 CONTINUE
      CALL LUDEC(A, NMAX, 3, IPIV, DET, IERR)
      WRITE (*,'(A,I2,A,F6.2)') ' SINGULAR IERR=', IERR, ' DET=', DET
      END
C
      SUBROUTINE LUDEC(A, LDA, N, IPIV, DET, IERR)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(LDA,*)
      INTEGER IPIV(*)
      COMMON /STATS/ NSWAP, NFLOP
      IERR = 0
      DET = 1.0D0
      DO 100 K = 1, N
         P = 0.0D0
         L = K
         DO 10 I = K, N
            IF (DABS(A(I,K)) .GT. P) THEN
               P = DABS(A(I,K))
               L = I
            END IF
   10    CONTINUE
         IPIV(K) = L
         IF (P .LT. 1.0D-13) THEN
            IERR = K
            DET = 0.0D0
            RETURN
         END IF
         IF (L .NE. K) THEN
            NSWAP = NSWAP + 1
            DET = -DET
            DO 20 J = 1, N
               T = A(K,J)
               A(K,J) = A(L,J)
               A(L,J) = T
   20       CONTINUE
         END IF
         DET = DET * A(K,K)
         PIVINV = 1.0D0 / A(K,K)
         DO 30 I = K + 1, N
            A(I,K) = A(I,K) * PIVINV
   30    CONTINUE
         DO 50 J = K + 1, N
            T = A(K,J)
            IF (T .NE. 0.0D0) THEN
               DO 40 I = K + 1, N
                  A(I,J) = A(I,J) - A(I,K) * T
                  NFLOP = NFLOP + 2
   40          CONTINUE
            END IF
   50    CONTINUE
  100 CONTINUE
      END
C
      SUBROUTINE LUSOL(A, LDA, N, IPIV, B)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(LDA,N), B(N)
      INTEGER IPIV(N)
      DO 10 K = 1, N
         L = IPIV(K)
         IF (L .NE. K) THEN
            T = B(L)
            B(L) = B(K)
            B(K) = T
         END IF
   10 CONTINUE
      DO 30 K = 1, N
         DO 20 I = K + 1, N
            B(I) = B(I) - A(I,K) * B(K)
   20    CONTINUE
   30 CONTINUE
      DO 50 K = N, 1, -1
         B(K) = B(K) / A(K,K)
         DO 40 I = 1, K - 1
            B(I) = B(I) - A(I,K) * B(K)
   40    CONTINUE
   50 CONTINUE
      END

C     SOLVE A FEW SYSTEMS WITH DGEFA/DGESL, INCLUDING THE TRANSPOSE,
C     AND REPORT RESIDUALS.  LDA IS LARGER THAN N ON PURPOSE.
      PROGRAM LINTST
      INTEGER LDA, NMAX
      PARAMETER (LDA = 10, NMAX = 6)
      DOUBLE PRECISION A(LDA,NMAX), AS(LDA,NMAX), B(NMAX), X(NMAX)
      DOUBLE PRECISION RES, RMAX
      INTEGER IPVT(NMAX), INFO, I, J, N, JOB, NCASE
      INTEGER NS(3)
      DATA NS /3, 5, 6/
      DO 100 NCASE = 1, 3
         N = NS(NCASE)
C        A HILBERT-LIKE MATRIX WITH A STRONG DIAGONAL, NEEDING PIVOTS
         DO 20 J = 1, N
            DO 10 I = 1, N
               A(I,J) = 1.0D0/DBLE(I+J-1)
               IF (I .EQ. N+1-J) A(I,J) = A(I,J) + DBLE(J)
               AS(I,J) = A(I,J)
   10       CONTINUE
   20    CONTINUE
         DO 90 JOB = 0, 1
            DO 30 I = 1, N
   30       X(I) = DBLE(I)
            CALL MATVEC(AS, LDA, N, X, B, JOB)
            DO 40 J = 1, N
               DO 40 I = 1, N
   40       A(I,J) = AS(I,J)
            CALL DGEFA(A, LDA, N, IPVT, INFO)
            IF (INFO .NE. 0) THEN
               WRITE (6, 910) N, INFO
               GO TO 90
            END IF
            CALL DGESL(A, LDA, N, IPVT, B, JOB)
            RMAX = 0.0D0
            DO 50 I = 1, N
               RES = DABS(B(I) - DBLE(I))
               IF (RES .GT. RMAX) RMAX = RES
   50       CONTINUE
            WRITE (6, 900) N, JOB, (IPVT(I), I = 1, N)
            WRITE (6, 901) (B(I), I = 1, N)
            WRITE (6, 902) RMAX .LT. 1.0D-10
   90    CONTINUE
  100 CONTINUE
C     A SINGULAR MATRIX: TWO EQUAL ROWS
      N = 3
      DO 120 J = 1, N
         DO 110 I = 1, N
  110    A(I,J) = DBLE(MIN(I,2)*J)
  120 CONTINUE
      CALL DGEFA(A, LDA, N, IPVT, INFO)
      WRITE (6, 910) N, INFO
      STOP
  900 FORMAT (1X, 'N =', I2, '  JOB =', I2, '  PIVOTS', 6I3)
  901 FORMAT (1X, 6F11.7)
  902 FORMAT (1X, 'RESIDUAL SMALL: ', L1)
  910 FORMAT (1X, 'N =', I2, '  SINGULAR AT', I3)
      END
      SUBROUTINE MATVEC(A, LDA, N, X, B, JOB)
C     B = A*X (JOB = 0) OR B = TRANSPOSE(A)*X (JOB NOT 0)
      INTEGER LDA, N, JOB, I, J
      DOUBLE PRECISION A(LDA,N), X(N), B(N), DDOT
      DO 20 I = 1, N
         IF (JOB .EQ. 0) THEN
            B(I) = 0.0D0
            DO 10 J = 1, N
   10       B(I) = B(I) + A(I,J)*X(J)
         ELSE
            B(I) = DDOT(N, A(1,I), 1, X, 1)
         END IF
   20 CONTINUE
      RETURN
      END

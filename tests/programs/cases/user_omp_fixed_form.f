      PROGRAM FIXOMP
      IMPLICIT NONE
      INTEGER N
      PARAMETER (N = 120)
      DOUBLE PRECISION A(N), B(N), DOT, XMAX
      INTEGER I, ICNT
      COMMON /WORK/ A, B
      COMMON /STAT/ ICNT
C     fill with values whose sums are exact
C$OMP PARALLEL DO
      DO 10 I = 1, N
         A(I) = DBLE(I)
         B(I) = DBLE(MOD(I, 9)) - 4.0D0
   10 CONTINUE
C$OMP END PARALLEL DO
      DOT = 0.0D0
      XMAX = -1.0D30
      ICNT = 0
*$OMP PARALLEL DO REDUCTION(+:DOT,ICNT)
*$OMP+ REDUCTION(MAX:XMAX)
      DO 20 I = 1, N
         DOT = DOT + A(I) * B(I)
         XMAX = MAX(XMAX, A(I) * B(I))
         IF (B(I) .GT. 0.0D0) ICNT = ICNT + 1
   20 CONTINUE
      WRITE (*, '(A, F12.1, F10.1, I5)') ' DOT ', DOT, XMAX, ICNT
      CALL SCALE2(2.0D0)
      WRITE (*, '(A, 2F10.1)') ' SCALED ', A(1), A(N)
      CALL COUNTR(ICNT)
      WRITE (*, '(A, I5)') ' COUNT ', ICNT
      END
      SUBROUTINE SCALE2(F)
      DOUBLE PRECISION F
      INTEGER N
      PARAMETER (N = 120)
      DOUBLE PRECISION A(N), B(N)
      COMMON /WORK/ A, B
      INTEGER I
!$OMP PARALLEL DO SHARED(F) PRIVATE(I)
      DO I = 1, N
         A(I) = A(I) * F
      ENDDO
!$OMP END PARALLEL DO
      END
      SUBROUTINE COUNTR(K)
      INTEGER K, I, J
      INTEGER ICNT
      COMMON /STAT/ ICNT
      K = 0
C$OMP PARALLEL DO PRIVATE(J) REDUCTION(+:K)
C$OMP& SCHEDULE(STATIC,4)
      DO 30 I = 1, 10
         DO 30 J = 1, I
            K = K + 1
   30 CONTINUE
      END

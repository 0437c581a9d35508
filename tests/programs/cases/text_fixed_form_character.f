      PROGRAM OLDCHR
      CHARACTER A*4, B*10, C(2)*3, D
      CHARACTER*(*) TITLE
      PARAMETER (TITLE = 'Old style text')
      CHARACTER*8 E(2,2)
      INTEGER I, J, K
      DATA A /'ab'/, B(3:6) /'CDEF'/, C /'x', 'yzw'/
      DATA D /'Q'/, ((E(I,J), I = 1, 2), J = 1, 2) /4*'e'/
      B(1:2) = '12'
      B(7:) = '789X'
      WRITE (6, 100) A, B, C, D
  100 FORMAT (1X, '[', A, '][', A, '][', A, '|', A, '][', A, ']')
      WRITE (6, 101) TITLE, LEN(TITLE), E(2,1), E(1,2)
  101 FORMAT (1X, A, I4, 2(1X, A2))
      K = 0
      DO 10 I = 1, LEN(B)
         IF (B(I:I) .GE. '0' .AND. B(I:I) .LE. '9') K = K + 1
   10 CONTINUE
      WRITE (6, 102) K, INDEX(B, 'EF7'), B(LEN(B):)
  102 FORMAT (1X, I2, I3, 1X, A)
      CALL SHOW(B(3:8), 'LITERAL')
      END
      SUBROUTINE SHOW(S, T)
      CHARACTER*(*) S, T
      CHARACTER*20 U
      U = S // '-' // T
      WRITE (6, '(1X,A,I3)') U, LEN(S) + LEN(T)
      WRITE (6, 200) S(2:3), T(LEN(T)-1:)
  200 FORMAT (1X, 2(A,'/'))
      END

C     LIST-DIRECTED INPUT: REPEAT COUNTS, NULL VALUES, SLASH, COMPLEX,
C     LOGICAL AND CHARACTER FORMS, END= AT THE END OF THE INPUT
      PROGRAM LIST2
      INTEGER I, N, IA(6), IB(3)
      REAL A(5), B
      DOUBLE PRECISION D(4)
      COMPLEX C(3)
      LOGICAL L(5)
      CHARACTER*8 S(3), T
      DO 5 I = 1, 6
         IA(I) = 100 + I
    5 CONTINUE
      READ (*,*) IA
      WRITE (*,'(1X,6I6)') IA
      READ (*,*) N, (A(I), I = 1, N), B
      WRITE (*,'(1X,I3,6F9.3)') N, A, B
      D(1) = -1.0D0
      D(2) = -2.0D0
      D(3) = -3.0D0
      D(4) = -4.0D0
      READ (*,*) D
      WRITE (*,'(1X,4D16.8)') D
      C(1) = (9.0, 9.0)
      C(2) = (9.0, 9.0)
      C(3) = (9.0, 9.0)
      READ (*,*) C
      WRITE (*,'(1X,6F8.3)') C
      READ (*,*) L
      WRITE (*,'(1X,5L2)') L
      S(1) = 'xxxxxxxx'
      S(2) = 'yyyyyyyy'
      S(3) = 'zzzzzzzz'
      READ (*,*) S
      WRITE (*,'(1X,3(A,''|''))') S
      READ (*,*) T, IB
      WRITE (*,'(1X,A,3I5)') T, IB
      READ (*,*,END=90) I
      WRITE (*,'(1X,A,I4)') 'READ', I
      READ (*,*,END=90) I
      WRITE (*,'(1X,A,I4)') 'SHOULD NOT READ', I
      STOP
   90 WRITE (*,'(1X,A)') 'END OF FILE REACHED'
      END

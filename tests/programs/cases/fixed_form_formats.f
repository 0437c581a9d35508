C Fixed form: a CHARACTER constant continued across lines, continued
C FORMAT statements, Hollerith edits, PRINT with a FORMAT label.
      PROGRAM FIXFMT
      CHARACTER*12 S
      CHARACTER*4 A(3)
      INTEGER I
      DATA A /'AB', 'CDEF', 'G'/
      S = 'CONTINUED LI
     &NE'
      WRITE (6, 100) S, (A(I), I = 1, 3)
  100 FORMAT (1X, A12, 3(1X, A4))
      WRITE (6, 200) 3.5, 12
  200 FORMAT (1X, 'X=', F5.2, 5X, 
     &        'N=', I3)
      WRITE (6, 300)
  300 FORMAT (1X, 11HHOLLERITH X, I1)
      PRINT 400, (I, I*I, I = 1, 3)
  400 FORMAT (1X, I2, 1H:, I3)
      PRINT *, A
      IF (A(1) .LT. A(2)) PRINT *, 'LT'
      IF (A(3)(1:1) .EQ. 'G') PRINT *, 'EQ'
      END

! FORMAT text: doubled quotes, Hollerith with commas, repeated slashes,
! reversion to the last group, T past the end, empty FORMAT, PRINT and READ
! with FORMAT labels, colon in groups, minimum digits and overflow.
program format_text_forms
  integer :: i, k(7)
  real :: x
  do i = 1, 7
    k(i) = i
  end do
  write (*, 10)
10 format ('it''s', 1X, "say ""hi""", 1X, 4Ha,b))
  write (*, '(I2, 2/, I2)') 1, 2
  write (*, '(I2, 2(1X, I3))') k
  write (*, '(I2, (1X, I3, I2))') k
  write (*, '(I2, 1X)') 5
  write (*, '(T20, "z", T2, "a")')
  write (*, '()')
  print 20, 1.5, 2
20 format (F5.2, I3)
  print '(A, 3(1X, I1))', 'p', (k(i), i = 1, 3)
  read 30, x, i
30 format (F4.1, I2)
  print *, x, i
  write (*, '(5X, A)') 'indent'
  write (*, '(A, T1, A)') 'xxxx', 'yy'
  write (*, '(2(A, 1X), A)') 'a', 'b', 'c', 'd', 'e'
  write (*, '(I3/)') 1, 2
  write (*, '(A)') 'last'
  write (*, "(3(:, ' <', I1, '>'))") 1, 2
  write (*, '(I5.3, I3.3, I2.0)') -7, 1000, 0
  write (*, '(E9.2E1)') 1.0e10
  write (*, '(SP, G10.3, E10.2)') 1.0, 1.0
  write (*, '(F7.2)') 1.0e10
end program format_text_forms

program token_calc
  use tokens_mod
  use eval_stack
  implicit none
  character(len=40) :: lines(12)
  type(token) :: t(8)
  integer :: i, n, ierr
  real(8) :: r
  lines(1) = '1 + 2 * 3'
  lines(2) = '(1 + 2) * 3'
  lines(3) = '2 ^ 3 ^ 2'
  lines(4) = '100 / 8 / 5'
  lines(5) = '  7.5 - 2.25 - 1  '
  lines(6) = '((4))'
  lines(7) = '3 * (2 + (8 - 6) / 4)'
  lines(8) = '1 / 0'
  lines(9) = '2 + x'
  lines(10) = '(1 + 2'
  lines(11) = '1 + 2)'
  lines(12) = '1.2.3 + 4'
  do i = 1, size(lines)
     call evaluate(lines(i), r, ierr)
     if (ierr == 0) then
        write (*, '(a,t28,"= ",f12.5)') trim(lines(i)), r
     else
        write (*, '(a,t28,"error ",i0)') trim(lines(i)), ierr
     end if
  end do
  call tokenize('12*(3.5-x)/7', t, n, ierr)
  print '(a,i0,a,i0)', 'tokens ', n, ' ierr ', ierr
  do i = 1, n
     print '(i3,1x,a1,1x,a,f8.3)', i, t(i)%kind, t(i)%text(1:4), t(i)%value
  end do
  call tokenize('1+2+3+4+5', t, n, ierr)
  print '(a,i0,a,i0,a,a)', 'full ', n, ' ierr ', ierr, ' last ', trim(t(n)%text)
  print '(a,8a1)', 'kinds ', t%kind
end program token_calc

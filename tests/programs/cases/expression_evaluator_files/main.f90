program calc
  use evaluator
  implicit none
  character(len=40) :: lines(10)
  integer :: i
  lines(1) = '1 + 2 * 3'; lines(2) = '(1 + 2) * 3'; lines(3) = '2 ^ 3 ^ 2'
  lines(4) = '-4 + 10 / 4'; lines(5) = '((2.5))*4 - 1'; lines(6) = '3 * (4 + '
  lines(7) = '7 $ 2'; lines(8) = '1.5 * 1.5 * 1.5'; lines(9) = '100 / 8 / 2'; lines(10) = '2 ^ 0.5'
  do i = 1, size(lines)
    call evaluate(lines(i))
  end do
  write(*, '(a, i0)') 'scan last op: ', scan('a+b*c', '+*', back=.true.)
  write(*, '(a, i0)') 'verify: ', verify('123x5', '0123456789')
end program calc

program infinity_nan_input
  ! Real input takes INF and NAN in any case followed only by blanks; the
  ! spellings INFINITY and NAN(...) and anything else after the letters
  ! are invalid.
  implicit none
  character(len=20) :: fields(8)
  real :: x
  real(8) :: d
  integer :: i, ios
  fields = (/ 'Infinity    ', ' -INFINITY  ', 'inf         ', 'NaN(q1)     ', &
              'nan()       ', 'Infin       ', 'NaN(        ', 'Infinityx   ' /)
  do i = 1, size(fields)
    x = 1.0
    read(fields(i), '(F20.0)', iostat=ios) x
    write(*,'(A12,"|",I4,1X,L1,L1,L1)') fields(i), ios, x > huge(x), x < -huge(x), x /= x
  end do
  fields(1) = '-Infinity  NaN(x)'
  x = 1.0
  read(fields(1), *, iostat=ios) x, d
  write(*,'(I4,2L2)') ios, x < -huge(x), x == 1.0
  fields(1) = '-Inf  NaN'
  read(fields(1), *) x, d
  write(*,'(3L2)') x < -huge(x), d /= d, d == d
end program infinity_nan_input

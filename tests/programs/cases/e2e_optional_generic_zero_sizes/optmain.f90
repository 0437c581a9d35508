program optional_and_empty
  use opts
  implicit none
  real :: x(6), m, s, empty(0)
  integer :: k(4), t, i, n
  character(len=7) :: names(3)
  character(len=10) :: c
  x = (/ 2.0, -1.0, 4.0, 0.5, 3.0, -2.5 /)
  call stats(x, m, s)
  write(*, '(2f8.3)') m, s
  call stats(x, spread=s, label='only spread')
  write(*, '(f8.3)') s
  call stats(label='kw', x=x(2:5), weights=(/ 1.0, 0.0, 0.0, 1.0 /), mean=m)
  write(*, '(f8.3)') m
  k = (/ 1, 2, 3, 4 /)
  call stats(k, t)
  call stats(label='ints', total=t, k=k(4:1:-2))
  write(*, '(i0)') t
  write(*, '(6f6.2)') clampv(x, lo=0.0)
  write(*, '(6f6.2)') clampv(x, hi=1.0)
  write(*, '(6f6.2)') clampv(x, -1.0, 2.0)
  write(*, '(6f6.2)') clampv(x)
  names = (/ 'alpha  ', 'beta   ', 'epsilon' /)
  call names_info(names, 3)
  call names_info(names(3:1:-2), 5)
  ! zero-sized things
  n = 0
  write(*, '(a,i0,1x,f6.2,1x,i0,1x,l1,1x,l1)') 'empty: ', size(empty), sum(empty), count(empty > 0), &
       all(empty > 0), any(empty > 0)
  write(*, '(a,l1,l1)') 'minval empty is huge ', minval(empty) == huge(1.0), maxval(x(4:3)) == -huge(1.0)
  write(*, '(a,i0,1x,i0)') 'sizes ', size(x(5:4)), size(x(1:6:-1))
  x(4:3) = 99.0
  write(*, '(a,f6.2)') 'untouched sum ', sum(x)
  write(*, '(a,i0)') 'product of empty ', product(k(1:n))
  c = 'abc'
  write(*, '(a,i0,a,i0,a,i0)') 'zero-length ', len(c(3:2)), ' ', len(repeat('x', n)), ' ', len(trim('   '))
  write(*, '(a)') '[' // c(3:2) // trim('   ') // repeat('ab', n) // ']'
  write(*, '(a,i0)') 'loop over empty constructor ', size((/ (i, i = 1, n) /))
  call stats(empty, mean=m, label='')
  write(*, '(f8.3)') m
end program optional_and_empty

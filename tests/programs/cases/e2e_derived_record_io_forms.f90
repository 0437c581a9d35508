module rec_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type sample
    real(dp) :: mean, sd
    integer :: n
    logical :: ok
    character(len=8) :: name
  end type sample
  type pair
    type(sample) :: a, b
    complex(dp) :: z
  end type pair
end module rec_m

program derived_io
  use rec_m
  implicit none
  type(sample) :: s(3), t(3)
  type(pair) :: p
  character(len=200) :: buf
  integer :: i, ios
  s(1) = sample(1.25_dp, 0.5_dp, 10, .true., 'alpha')
  s(2) = sample(-3.5_dp, 1.75_dp, 20, .false., 'beta')
  s(3) = sample(1.0e3_dp, 2.0e-2_dp, 30, .true., 'gamma')
  write (*, '(f10.3, es11.3, i4, l2, 1x, a8)') s
  write (*, '(3(a6, "|"))') s%name
  write (buf, '(3(f10.3, es11.3, i4, l2, a8))') s
  read (buf, '(3(f10.3, es11.3, i4, l2, a8))') t
  write (*, '(a, l2)') 'internal roundtrip:', all(t%n == s%n) .and. all(abs(t%mean - s%mean) < 1.0e-9_dp) &
       .and. all(t%name == s%name) .and. all(t%ok .eqv. s%ok)
  p = pair(s(1), s(2), (1.5_dp, -2.0_dp))
  write (*, '(2(2f8.3, i4, l2, 1x, a8), 2f6.2)') p
  open (20, status='scratch', form='unformatted')
  write (20) s, p
  rewind (20)
  t = sample(0.0_dp, 0.0_dp, 0, .false., '')
  read (20) t
  write (*, '(a, 3i4, 1x, 3a9)') 'unformatted:', t%n, t%name
  backspace (20)
  read (20, iostat=ios) t, p
  write (*, '(a, i3, 2f6.2, 1x, a)') 'pair back:', ios, p%z, p%b%name
  close (20)
  write (buf, *) s(2)
  read (buf, *) t(1)
  write (*, '(a, 2f8.3, i4, l2, 1x, a)') 'list roundtrip: ', t(1)
  buf = "2.5 0.125 40 T 'delta'"
  read (buf, *) t(2)
  write (*, '(2f8.3, i4, l2, 1x, a)') t(2)
  buf = "2*, 50, , 'eps'"
  t(3) = sample(9.0_dp, 9.0_dp, 1, .true., 'x')
  read (buf, *) t(3)
  write (*, '(2f8.3, i4, l2, 1x, a)') t(3)
  do i = 1, 3
    write (*, '(a, i1, a, a, a)') 'row ', i, ': [', trim(t(i)%name), ']'
  end do
end program derived_io

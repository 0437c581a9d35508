module ckpt_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type state
    real(dp) :: time
    real(dp) :: u(5)
    integer :: step
    character(len=12) :: tag
  end type state
contains
  subroutine evolve(s)
    type(state), intent(inout) :: s
    s%step = s%step + 1
    s%time = s%time + 0.125_dp
    s%u = s%u*0.9_dp + cshift(s%u, 1)*0.1_dp
    write (s%tag, '(a, i4.4)') 'step', s%step
  end subroutine evolve

  function row_format(n, w, d) result(f)
    integer, intent(in) :: n, w, d
    character(len=32) :: f
    write (f, '(a, i0, a, i0, a, i0, a)') '(', n, 'f', w, '.', d, ')'
  end function row_format
end module ckpt_m

program checkpoint
  use ckpt_m
  implicit none
  type(state) :: s, r
  real(dp) :: big(100), back(100)
  integer :: i, ios, rl, nrec, k
  character(len=20) :: lines(4)
  character(len=32) :: fm
  logical :: ex, op
  s = state(0.0_dp, (/ 1.0_dp, 2.0_dp, 3.0_dp, 4.0_dp, 5.0_dp /), 0, 'init')
  open (10, status='scratch', form='unformatted', action='readwrite')
  do i = 1, 6
    call evolve(s)
    write (10) s%step, s%time, s%u, s%tag
  end do
  rewind (10)
  read (10) r%step
  read (10) r%step, r%time
  write (*, '(a, i3, f8.3)') 'partial records:', r%step, r%time
  backspace (10)
  read (10) r%step, r%time, r%u, r%tag
  fm = row_format(5, 9, 4)
  write (*, fm) r%u
  write (*, '(a)') r%tag
  do
    read (10, iostat=ios) r%step, r%time, r%u, r%tag
    if (ios /= 0) exit
  end do
  write (*, '(a, l2, i3, 1x, a)') 'end reached:', ios < 0, r%step, r%tag
  close (10)

  inquire (iolength=rl) big(1:10)
  open (11, file='ckpt_direct.bin', status='replace', access='direct', form='unformatted', recl=rl)
  big = (/ (sqrt(real(i, dp)), i = 1, 100) /)
  do nrec = 10, 1, -1
    write (11, rec=nrec) big((nrec-1)*10+1 : nrec*10)
  end do
  back = 0.0_dp
  do nrec = 1, 10, 3
    read (11, rec=nrec) back((nrec-1)*10+1 : nrec*10)
  end do
  write (*, '(a, l2, f10.5, f10.5)') 'direct:', all(back(1:10) == big(1:10)), back(35), back(95)
  write (*, '(a, i4)') 'nonzero read:', count(back /= 0.0_dp)
  inquire (unit=11, opened=op, recl=k)
  write (*, '(a, l2, l2)') 'inquire unit:', op, k == rl
  close (11, status='delete')
  inquire (file='ckpt_direct.bin', exist=ex)
  write (*, '(a, l2)') 'deleted:', .not. ex

  write (lines, '(f10.3, 1x, i5)') (big(i*7), i, i = 1, 4)
  do i = 1, 4
    write (*, '(i2, a, a, a)') i, ' [', lines(i), ']'
  end do
  read (lines(3), '(f10.3)') back(1)
  write (*, '(a, f10.4)') 'reread:', back(1)
  open (12, status='scratch', form='formatted')
  write (12, '(3es15.7)') big(1:7)
  rewind (12)
  back = -1.0_dp
  read (12, *) back(1:7)
  write (*, '(a, l2)') 'formatted roundtrip:', maxval(abs(back(1:7) - big(1:7))) < 1.0e-6_dp
  rewind (12)
  read (12, '(es15.7)', advance='no') back(1)
  read (12, '(es15.7)') back(2)
  read (12, '(es15.7)') back(3)
  write (*, fm) back(1:3), big(4), big(2)
  close (12)
end program checkpoint

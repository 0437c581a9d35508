! The DLL: a BLOCK DATA gives COMMON /shared/ its initial values and
! exports it (DLLEXPORT before the COMMON statement; other_data after it);
! its procedures print and change the members the program set.
block data shared_data
  dllexport shared
  common /shared/ count, total, tag, v(3)
  integer :: count
  real :: total, v
  character(len=8) :: tag
  data count /7/, total /1.5/, tag /'dll'/, v /1.0, 2.0, 3.0/
end block data

block data other_data
  common /counts/ n(4)
  dllexport counts
  integer :: n
  data n /4*0/
end block data

subroutine dll_show(step)
  dllexport dll_show
  integer :: step, i
  common /shared/ count, total, tag, v(3)
  integer :: count
  real :: total, v
  character(len=8) :: tag
  common /counts/ n(4)
  integer :: n
  print '(a,i0,a,i0,f6.2,1x,a,3f6.1)', 'dll ', step, ': ', count, total, '[' // tag // ']', v
  print '(a,4i4)', 'dll counts', n
  count = count + 10
  v(3) = -v(3)
  tag(4:6) = 'dll'
  do i = 1, 4
    n(i) = n(i) + i * step
  end do
end subroutine

! The program: imports the DLL's COMMON blocks (DLLIMPORT after the COMMON
! statement here, before it in add_counts), sets members the DLL prints and
! prints the members the DLL set.
program dll_common_block
  dllimport dll_show
  common /shared/ count, total, tag, v(3)
  integer :: count
  real :: total, v
  character(len=8) :: tag
  dllimport shared
  print '(a,i0,f6.2,1x,a,3f6.1)', 'program: ', count, total, '[' // tag // ']', v
  count = 42
  total = 2.25
  tag = 'prog'
  v(2) = 20.0
  call dll_show(1)
  print '(a,i0,1x,a,3f6.1)', 'program: ', count, '[' // tag // ']', v
  call add_counts
  call dll_show(2)
  call add_counts
end program

subroutine add_counts
  dllimport counts
  common /counts/ n(4)
  integer :: n, i, s
  s = 0
  do i = 1, 4
    s = s + n(i)
  end do
  call twice(n(4))
  print '(a,i0,a,4i4)', 'program counts sum ', s, ':', n
end subroutine

subroutine twice(k)
  integer :: k
  k = 2 * k
end subroutine

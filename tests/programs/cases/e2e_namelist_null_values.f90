program namelist_edges
  implicit none
  integer :: a(5) = -1, k = 0, ios
  real :: x = 0.0, y(3) = 9.0
  character(len=8) :: s = 'init', t = 'init'
  logical :: f(2) = .false.
  complex :: c = (0.0, 0.0)
  namelist /grp/ a, k, x, y, s, t, f, c
  character(len=100) :: msg
  integer :: round

  do round = 1, 6
    read(*, nml=grp, iostat=ios)
    print '(a,i0,a,l1)', 'round ', round, ' ok ', ios == 0
    print '(5i4,i4,f8.3,3f6.2)', a, k, x, y
    print '(a,a,a,a,a,2l2,2f7.2)', '"', s, '" "', t, '"', f, c
    if (ios > 0) then
      print '(a)', 'error read'
    else if (ios < 0) then
      print '(a)', 'end of input'
      exit
    end if
  end do
  ! write a group to a scratch file and read it back
  open(40, status='scratch', form='formatted', delim='apostrophe')
  a = (/ 1, 2, 3, 4, 5 /)
  s = "it's"
  t = 'a/b,c'
  c = (1.5, -2.0)
  write(40, nml=grp)
  a = 0; s = ' '; t = ' '; c = (0.0, 0.0); x = -1.0; y = 0.0; k = 0; f = .false.
  rewind(40)
  read(40, nml=grp, iostat=ios)
  print '(a,l1)', 'round trip ok ', ios == 0
  print '(5i4,i4,f8.3,3f6.2)', a, k, x, y
  print '(a,a,a,a,a,2l2,2f7.2)', '"', s, '" "', t, '"', f, c
  close(40)
end program namelist_edges

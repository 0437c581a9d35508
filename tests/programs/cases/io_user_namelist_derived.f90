program io_user_namelist_derived
  implicit none
  type point
     real :: x, y
     integer :: tag
  end type point
  type(point) :: pts(4), origin
  integer :: counts(6), n, ios
  real :: w(3)
  logical :: flags(3)
  character(len=10) :: title
  complex :: z
  namelist /geom/ title, n, origin, pts, counts
  namelist /extra/ w, flags, z
  integer, parameter :: u = 31
  title = 'start'
  n = 4
  origin = point(0.0, 0.0, 0)
  pts = point(1.0, 2.0, 1)
  pts(3)%tag = 3
  counts = (/ 1, 2, 3, 4, 5, 6 /)
  w = (/ 0.5, 1.5, 2.5 /)
  flags = (/ .true., .false., .true. /)
  z = (2.0, -1.0)
  ! namelist input written by the program: repeat counts, partial
  ! records, sections, components, comments and an early slash
  open (u, file='um_geom.nml', status='replace', action='write')
  write (u, '(a)') ' &geom'
  write (u, '(a)') '  title = ''moved'',  n = 3'
  write (u, '(a)') '  origin%x = 1.25, origin%tag = 9   ! only two parts'
  write (u, '(a)') '  pts(2:3)%x = 2*7.5'
  write (u, '(a)') '  pts(4) = 4.0, 4.5, 44'
  write (u, '(a)') '  counts(2:6:2) = 3*0'
  write (u, '(a)') '  counts(5) = 50 /'
  write (u, '(a)') ' &extra w(2) = 9.0, flags = 2*F, z = (0.5,0.25) /'
  write (u, '(a)') ' &geom n = 11, counts = 2*7, , 8 /'
  close (u)
  open (u, file='um_geom.nml', status='old', action='read')
  read (u, nml=geom, iostat=ios)
  print '(a,i0)', 'ios geom ', ios
  print '(a,1x,a,1x,i0)', 'title n', trim(title), n
  print '(2f7.2,i4)', origin
  print '(4(2f6.2,i4))', pts
  print '(6i4)', counts
  read (u, nml=extra, iostat=ios)
  print '(a,i0)', 'ios extra ', ios
  print '(3f6.2,3l2,2f6.2)', w, flags, z
  read (u, nml=geom, iostat=ios)
  print '(a,i0)', 'ios geom2 ', ios
  print '(i0,6i4)', n, counts
  read (u, nml=geom, iostat=ios)
  print '(a,l2)', 'at end', ios < 0
  close (u, status='delete')
  ! namelist output, then read the output back into cleared variables
  open (u, file='um_geom2.nml', status='replace')
  write (u, nml=geom)
  write (u, nml=extra)
  rewind (u)
  title = ' '
  n = -1
  origin = point(-1.0, -1.0, -1)
  pts = point(0.0, 0.0, 0)
  counts = 0
  w = 0
  flags = .true.
  z = 0
  read (u, nml=geom, iostat=ios)
  print '(a,i0)', 'ios back ', ios
  read (u, nml=extra, iostat=ios)
  print '(a,i0)', 'ios back ', ios
  close (u, status='delete')
  print '(a,1x,i0)', trim(title), n
  print '(2f7.2,i4)', origin
  print '(4(2f6.2,i4))', pts
  print '(6i4)', counts
  print '(3f6.2,3l2,2f6.2)', w, flags, z
end program io_user_namelist_derived

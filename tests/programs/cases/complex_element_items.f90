! COMPLEX array elements and components as items of formatted,
! list-directed and unformatted READ statements, implied DOs among them.
program complex_element_items
  implicit none
  type wave
    character(len=8) :: tag
    complex :: amp
    complex(kind(1d0)) :: phase(2)
  end type wave
  complex :: z(3)
  complex(kind(1d0)) :: d(2)
  type(wave) :: w(2)
  character(len=40) :: s
  integer :: i
  z = (0., 0.)
  d = (0d0, 0d0)
  s = '  1.25 -2.50'
  read (s, '(2f6.2)') z(1)
  i = 3
  read (s, '(2f6.2)') z(i)
  print '(3(2f6.2,2x))', z
  s = '(3.5,-1) (0.25,4)'
  read (s, *) z(2), d(2)
  print '(2f6.2,2x,2f7.3)', z(2), d(2)
  s = '(1,2) (3,4) (5,6)'
  read (s, *) (z(i), i = 3, 1, -1)
  print '(3(2f6.2,2x))', z
  w(2)%tag = 'ab'
  read (s, *) w(2)%amp, w(2)%phase(1)
  print '(a,2f6.2,2x,2f7.3)', w(2)%tag, w(2)%amp, w(2)%phase(1)
  open (10, file='complex_element_items.bin', form='unformatted', status='replace')
  write (10) z(3), d(2)
  rewind (10)
  read (10) z(2), w(1)%phase(2)
  close (10, status='delete')
  print '(2f6.2,2x,2f7.3)', z(2), w(1)%phase(2)
end program complex_element_items

program io_user_units_mix
  implicit none
  integer :: i, n, ios, sz, rl, k(5)
  real(8) :: x(4), y
  complex(8) :: z, zz(2)
  character(len=20) :: line, c
  character(len=8) :: words(3)
  logical :: l, ex, op
  real(4) :: r4
  namelist /cfg/ n, x, z, l, c
  open (10, status='scratch', form='formatted')
  write (10, '(a)') '3 1.5 -2.25e1 (1.0,-2.0) T'
  write (10, '(a)') '  2*0.5, 1*, 9 /'
  write (10, '(a)') ' abc  , "q,r" , ''x y'''
  write (10, '(a)') '&cfg n=4, x(2:3)=1.0,2.0, z=(3,4), l=.false., c=''name'' /'
  write (10, '(a)') '12345678901234567890'
  rewind (10)
  read (10, *) n, x(1), y, z, l
  write (*, '(i3,2f10.3,2f8.2,l2)') n, x(1), y, z, l
  x = -1d0; r4 = 7.5
  read (10, *) x(1:2), r4, i
  write (*, '(2f8.3,f8.3,i4)') x(1:2), r4, i
  read (10, *) words
  write (*, '(3("[",a,"]"))') words
  n = 0; x = 0d0; z = 0; l = .true.; c = ' '
  read (10, nml=cfg)
  write (*, '(i3,4f6.2,2f6.2,l2,1x,a)') n, x, z, l, trim(c)
  read (10, '(i3,1x,f5.2,t12,i2,tl4,i3)') k(1), y, k(2), k(3)
  write (*, '(3i6,f10.4)') k(1:3), y
  read (10, *, iostat=ios) n
  write (*, '(a,l2)') 'eof:', ios < 0
  backspace (10)
  backspace (10)
  read (10, '(bn,i5,bz,i5)', iostat=ios) k(1), k(2)
  write (*, '(2i8,i3)') k(1:2), ios
  close (10)
  ! advance=no with size
  open (11, status='scratch')
  write (11, '(a)', advance='no') 'part1 '
  write (11, '(a)') 'part2'
  write (11, '(a)') 'xy'
  rewind (11)
  read (11, '(a5)', advance='no', size=sz) line
  write (*, '(a,a,i3)') 'adv: ', trim(line), sz
  read (11, '(a)') line
  write (*, '(3a)') '[', trim(line), ']'
  read (11, '(a4)', advance='no', size=sz, iostat=ios) line
  write (*, '(a,i3,l2)') 'eor:', sz, ios /= 0
  close (11)
  ! direct access
  inquire (iolength=rl) x
  open (12, status='scratch', access='direct', recl=rl, form='unformatted')
  do i = 1, 5
    x = (/ (real(i * 10 + n, 8), n = 1, 4) /)
    write (12, rec=i) x
  end do
  read (12, rec=3) x
  write (*, '(4f6.1)') x
  read (12, rec=5) x
  write (*, '(4f6.1)') x
  inquire (12, opened=op, exist=ex)
  write (*, '(2l2)') op, ex
  close (12)
  ! internal write with list-directed-like explicit formats, and read back
  write (line, '(3i5)') 1, -22, 333
  read (line, '(3i5)') k(1:3)
  write (*, '(3i6)') k(1:3)
  write (line, '(es9.2,1x,es9.2)') 1.5d-3, -2.5d7
  read (line, *) x(1:2)
  write (*, '(2es12.4)') x(1:2)
  zz = (/ (1d0, 2d0), (-3d0, 4.5d0) /)
  write (line, '(4f5.1)') zz
  read (line, '(4f5.1)') zz(2), zz(1)
  write (*, '(4f6.1)') zz
  write (*, '(a,i3)') 'ios bad int:', ios_of('12x4')
contains
  integer function ios_of(s)
    character(len=*), intent(in) :: s
    integer :: v
    read (s, '(i4)', iostat=ios_of) v
    if (ios_of > 0) ios_of = 1
  end function ios_of
end program io_user_units_mix

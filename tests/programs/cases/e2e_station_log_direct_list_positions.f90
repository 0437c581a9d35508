module logger
  implicit none
  integer, parameter :: reclen = 40
  type reading
    integer :: station
    real :: temp, press
    character(len=8) :: flag
  end type reading
contains
  subroutine put(u, rec, r)
    integer, intent(in) :: u, rec
    type(reading), intent(in) :: r
    write (u, '(i4,1x,f8.2,1x,es11.4,1x,a8)', rec=rec) r%station, r%temp, r%press, r%flag
  end subroutine put
  subroutine get(u, rec, r, ios)
    integer, intent(in) :: u, rec
    type(reading), intent(out) :: r
    integer, intent(out) :: ios
    read (u, '(i4,1x,f8.2,1x,e11.4,1x,a8)', rec=rec, iostat=ios) r%station, r%temp, r%press, r%flag
  end subroutine get
end module logger

program station_log
  use logger
  implicit none
  type(reading) :: r, all(5)
  integer :: u, ios, k, nrec, sz, nread, vals(6)
  character(len=200) :: fname
  character(len=12) :: word
  character(len=8) :: acc
  real :: x(4)
  logical :: ex, op
  u = 31
  fname = 'station_log.dat'
  open (u, file=fname, access='direct', form='formatted', recl=reclen, status='replace', iostat=ios)
  if (ios /= 0) stop 'open failed'
  do k = 1, 5
    all(k) = reading(100 + k, 10.0 * k - 23.5, 101325.0 + 17.0 * k * k, 'ok')
  end do
  all(3)%flag = 'bad'
  do k = 5, 1, -1
    call put(u, k, all(k))
  end do
  inquire (u, recl=nrec, access=acc, opened=op)
  write (*, '(a,i4,1x,a,l2)') 'recl', nrec, trim(acc), op
  call get(u, 3, r, ios)
  write (*, '(a,i4,f8.2,es12.4,1x,a)') 'rec3', r%station, r%temp, r%press, trim(r%flag)
  call get(u, 7, r, ios)
  write (*, '(a,l2)') 'rec7 missing gives error', ios /= 0
  close (u, status='delete')
  inquire (file=fname, exist=ex)
  write (*, '(a,l2)') 'deleted', .not. ex

  open (u, status='scratch', form='formatted', action='readwrite')
  write (u, '(a)') 'alpha beta', 'gamma', 'delta', '2*2.5 , , /', '1 2 3', '4 5'
  endfile (u)
  rewind (u)
  read (u, '(a)', advance='no', size=sz, iostat=ios) word
  write (*, '(a,i3,a,a,a,i3)') 'size', sz, ' word [', word, '] ios', ios
  read (u, '(a)', advance='no', size=sz, eor=10) word
  write (*, '(a)') 'no eor?'
10 write (*, '(a,i3,3a)') 'eor after', sz, ' [', trim(word), ']'
  read (u, *) word
  write (*, '(2a)') 'list word ', trim(word)
  x = -1
  read (u, *) x
  write (*, '(a,4f6.2)') 'repeat + slash', x
  backspace (u)
  read (u, '(a)') fname
  write (*, '(3a)') 'reread [', trim(fname), ']'
  read (u, *) vals(1:2)
  backspace (u)
  read (u, *) vals(3:5)
  write (*, '(a,5i3)') 'reread list', vals(1:5)
  vals = 0
  read (u, *, iostat=ios) vals
  write (*, '(a,l2)') 'short read eof', ios < 0
  close (u)

  nread = 0
  open (u, status='scratch', form='formatted')
  write (u, '(sp,f7.2,ss,f7.2,2x,3pf9.3,0p,tr2,i5.3)') 3.14159, 2.71828, 0.0123, 42
  write (u, '(t10,a,tl7,a,t2,a)') 'world', 'XY', 'hi'
  write (u, '(bz,a)') '  12 3'
  rewind (u)
  read (u, '(a)') fname
  write (*, '(3a)') '[', trim(fname), ']'
  read (u, '(a)') fname
  write (*, '(3a)') '[', trim(fname), ']'
  read (u, '(bz,i6)') k
  write (*, '(a,i8)') 'bz read', k
  backspace (u)
  read (u, '(bn,i6)') k
  write (*, '(a,i8)') 'bn read', k
  close (u)
  inquire (unit=u, opened=op, number=nread)
  write (*, '(a,l2,i4)') 'after close opened', op, nread
end program station_log

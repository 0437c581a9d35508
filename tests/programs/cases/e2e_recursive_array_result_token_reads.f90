module counters
  implicit none
  integer, save :: depth_max = 0
contains
  recursive function region(g, i, j, d) result(n)
    integer, intent(inout) :: g(:,:)
    integer, intent(in) :: i, j, d
    integer :: n
    n = 0
    if (i < 1 .or. i > size(g, 1) .or. j < 1 .or. j > size(g, 2)) return
    if (g(i, j) /= 0) return
    g(i, j) = 9
    depth_max = max(depth_max, d)
    n = 1 + region(g, i+1, j, d+1) + region(g, i-1, j, d+1) &
          + region(g, i, j+1, d+1) + region(g, i, j-1, d+1)
  end function region
  recursive function digits_of(k) result(r)
    integer, intent(in) :: k
    integer :: r(ndig(k))
    if (k < 10) then
       r(1) = k
    else
       r(1:size(r)-1) = digits_of(k / 10)
       r(size(r)) = mod(k, 10)
    end if
  end function digits_of
  pure integer function ndig(k)
    integer, intent(in) :: k
    integer :: t
    ndig = 1
    t = k
    do while (t >= 10)
       t = t / 10
       ndig = ndig + 1
    end do
  end function ndig
end module counters

program recursive_token_reads
  use counters
  implicit none
  character(len=32) :: tk(6), s
  integer :: g(7, 9), i, j, n, iv(3), ios
  real :: rv(4)
  real(8) :: d

  tk(1) = '  1 234 '
  tk(2) = '3*1.5 2.25'
  tk(3) = '12345678'
  tk(4) = 'path/to/some/file.f90'
  tk(5) = '  right'
  tk(6) = '1.5e3xyz'
  read (tk(1), '(bn,i8)') iv(1)
  read (tk(1), '(bz,i8)') iv(2)
  read (tk(3), '(i3)') iv(3)
  print '(3i10)', iv
  read (tk(2), *) rv
  print '(4f6.2)', rv
  read (tk(3), '(f8.3)') d
  print '(f12.4)', d
  print '(2i4)', scan(tk(4), '/', back=.true.), index(tk(4), '/', back=.true.)
  print '(a)', tk(4)(scan(tk(4), '/', back=.true.)+1:index(tk(4), '.')-1)
  print '(a,"|")', adjustl(tk(5)), adjustr(tk(5))
  read (tk(6), *, iostat=ios) d
  print '(a,l2)', 'bad real refused:', ios /= 0
  read (tk(6)(1:5), '(f5.0)') d
  print '(f8.1)', d
  print '(10I3)', (/ (i * 111, i = -1, 9) /)
  write (s, '(i3,1x,i3)') 1000, -99
  print '(a)', trim(s)
  print '(10I3)', digits_of(9081726)
  print '(10I3)', digits_of(5)

  g = 0
  g(4, :) = 1
  g(:, 5) = 1
  g(2, 2) = 1
  n = region(g, 1, 1, 1)
  print '(a,i3,a,i3)', 'region', n, ' depth', depth_max
  do i = 1, 7
     print '(10I3)', g(i, :)
  end do
  depth_max = 0
  n = region(g, 7, 9, 1)
  print '(a,i3,a,i3)', 'region', n, ' depth', depth_max
  print '(a,i4)', 'still open', count(g == 0)
  print '(10I3)', ((g(i, j), j = 1, 9, 4), i = 7, 1, -3)
end program recursive_token_reads

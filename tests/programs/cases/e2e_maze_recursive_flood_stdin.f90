! Maze read from standard input: recursive depth-first path search, flood fill of
! reachable cells, and a breadth-first distance map on a CHARACTER grid
program maze_flood_recursive_stdin
  implicit none
  integer, parameter :: maxr = 20, maxc = 40
  character(len=maxc) :: grid(maxr), work(maxr)
  integer :: dist(maxr, maxc), qr(maxr * maxc), qc(maxr * maxc)
  integer :: nr, nc, ios, i, j, sr, sc, er, ec, head, tail, k, filled, nr2, nc2
  integer, parameter :: dr(4) = (/ -1, 0, 1, 0 /), dc(4) = (/ 0, 1, 0, -1 /)
  character(len=maxc) :: line
  logical :: found

  nr = 0
  grid = ' '
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    nr = nr + 1
    grid(nr) = line
  end do
  nc = maxval(len_trim(grid(1:nr)))
  write (*, '(a,i3,a,i3)') 'maze rows', nr, ' cols', nc
  sr = 0; er = 0
  do i = 1, nr
    j = index(grid(i), 'S')
    if (j > 0) then; sr = i; sc = j; end if
    j = index(grid(i), 'E')
    if (j > 0) then; er = i; ec = j; end if
  end do
  write (*, '(a,2i3,a,2i3)') 'start', sr, sc, '  exit', er, ec

  work = grid
  found = .false.
  call walk(sr, sc, 0)
  write (*, '(a,l2)') 'path found', found
  do i = 1, nr
    write (*, '(a)') work(i)(1:nc)
  end do

  ! flood fill everything reachable from S with '~'
  work = grid
  filled = 0
  call fill(sr, sc)
  write (*, '(a,i4)') 'cells reached', filled
  write (*, '(a,i4)') 'open cells unreached', count_open()

  ! breadth-first distances
  dist = -1
  head = 1; tail = 1
  qr(1) = sr; qc(1) = sc; dist(sr, sc) = 0
  do while (head <= tail)
    i = qr(head); j = qc(head); head = head + 1
    do k = 1, 4
      nr2 = i + dr(k); nc2 = j + dc(k)
      if (nr2 < 1 .or. nr2 > nr .or. nc2 < 1 .or. nc2 > nc) cycle
      if (grid(nr2)(nc2:nc2) == '#' .or. dist(nr2, nc2) >= 0) cycle
      dist(nr2, nc2) = dist(i, j) + 1
      tail = tail + 1
      qr(tail) = nr2; qc(tail) = nc2
    end do
  end do
  write (*, '(a,i4)') 'shortest steps', dist(er, ec)
  write (*, '(a,i4)') 'farthest cell ', maxval(dist(1:nr, 1:nc))
  write (*, '(a,2i4)') 'at', maxloc(dist(1:nr, 1:nc))
contains
  recursive subroutine walk(r, c, steps)
    integer, intent(in) :: r, c, steps
    integer :: m
    if (found) return
    if (r < 1 .or. r > nr .or. c < 1 .or. c > nc) return
    select case (work(r)(c:c))
    case ('E')
      found = .true.
      write (*, '(a,i4)') 'first path length', steps
      return
    case ('#', '.', '+')
      return
    end select
    if (work(r)(c:c) /= 'S') work(r)(c:c) = '+'
    do m = 1, 4
      call walk(r + dr(m), c + dc(m), steps + 1)
      if (found) return
    end do
    if (work(r)(c:c) == '+') work(r)(c:c) = '.'
  end subroutine walk

  recursive subroutine fill(r, c)
    integer, intent(in) :: r, c
    if (r < 1 .or. r > nr .or. c < 1 .or. c > nc) return
    if (scan(work(r)(c:c), '#~') > 0) return
    work(r)(c:c) = '~'
    filled = filled + 1
    call fill(r - 1, c); call fill(r + 1, c)
    call fill(r, c - 1); call fill(r, c + 1)
  end subroutine fill

  integer function count_open()
    integer :: r, c
    count_open = 0
    do r = 1, nr
      do c = 1, nc
        if (work(r)(c:c) == ' ' .or. work(r)(c:c) == 'E') count_open = count_open + 1
      end do
    end do
  end function count_open
end program maze_flood_recursive_stdin

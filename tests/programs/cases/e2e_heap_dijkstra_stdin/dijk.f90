! Dijkstra over an adjacency matrix read from standard input, with a
! binary-heap priority queue whose ALLOCATABLE array grows by reallocation.
module graph_mod
  use heap_mod
  implicit none
  real(8), parameter :: inf = huge(1.0d0)
contains
  subroutine dijkstra(w, src, dist, prev)
    real(8), intent(in) :: w(:,:)
    integer, intent(in) :: src
    real(8), intent(out) :: dist(:)
    integer, intent(out) :: prev(:)
    type(heap) :: h
    type(item) :: it
    logical :: done(size(w,1))
    integer :: u, v, n
    n = size(w, 1)
    dist = inf
    prev = 0
    done = .false.
    dist(src) = 0d0
    call heap_init(h, 2)
    call heap_push(h, item(0d0, src, 'start'))
    do while (.not. heap_empty(h))
      it = heap_pop(h)
      u = it%key
      if (done(u)) cycle
      done(u) = .true.
      do v = 1, n
        if (w(u, v) > 0d0) then
          if (dist(u) + w(u, v) < dist(v)) then
            dist(v) = dist(u) + w(u, v)
            prev(v) = u
            call heap_push(h, item(dist(v), v, 'edge'))
          end if
        end if
      end do
    end do
    call heap_free(h)
  end subroutine dijkstra

  recursive subroutine path_string(prev, v, s, ls)
    integer, intent(in) :: prev(:), v
    character(len=*), intent(inout) :: s
    integer, intent(inout) :: ls
    character(len=6) :: buf
    if (prev(v) /= 0) call path_string(prev, prev(v), s, ls)
    write(buf, '(I0)') v
    if (ls > 0) then
      s(ls+1:ls+2) = '->'
      ls = ls + 2
    end if
    s(ls+1:) = trim(buf)
    ls = ls + len_trim(buf)
  end subroutine path_string
end module graph_mod

program dijk
  use heap_mod
  use graph_mod
  implicit none
  integer :: n, i, j, ios, ls
  real(8), allocatable :: w(:,:), dist(:)
  integer, allocatable :: prev(:)
  type(heap) :: h
  type(item) :: t
  character(len=80) :: line

  ! heap sort test first
  call heap_init(h, 1)
  do i = 1, 20
    call heap_push(h, item(dble(mod(i*7, 11)), i, 'x'))
  end do
  write(*, '(A,I0,A,I0)') 'size=', heap_size(h), ' grows=', h%grows
  do while (.not. heap_empty(h))
    t = heap_pop(h)
    write(*, '(I3,F5.1)', advance='no') t%key, t%prio
  end do
  write(*, *)

  read(*, *, iostat=ios) n
  if (ios /= 0) stop 'bad n'
  allocate(w(n, n), dist(n), prev(n))
  do i = 1, n
    read(*, *, iostat=ios) (w(i, j), j = 1, n)
    if (ios /= 0) then
      print *, 'bad row', i
      stop 1
    end if
  end do
  call dijkstra(w, 1, dist, prev)
  do i = 1, n
    line = ' '
    ls = 0
    if (dist(i) < inf) then
      call path_string(prev, i, line, ls)
      write(*, '(A,I2,A,F8.2,2X,A)') 'node', i, ' dist', dist(i), trim(line)
    else
      write(*, '(A,I2,A)') 'node', i, ' unreachable'
    end if
  end do
end program dijk

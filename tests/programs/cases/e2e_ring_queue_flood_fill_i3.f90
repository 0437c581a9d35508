module ring
  implicit none
  integer, parameter :: cap = 8
  integer, save :: buf(cap), head = 1, tail = 0, qcount = 0
  integer, save :: dropped = 0, served = 0
contains
  subroutine enqueue(v, ok)
    integer, intent(in) :: v
    logical, intent(out) :: ok
    ok = qcount < cap
    if (.not. ok) then
       dropped = dropped + 1
       return
    end if
    tail = mod(tail, cap) + 1
    buf(tail) = v
    qcount = qcount + 1
  end subroutine enqueue

  integer function dequeue() result(v)
    if (qcount == 0) then
       v = -1
       return
    end if
    v = buf(head)
    head = mod(head, cap) + 1
    qcount = qcount - 1
    served = served + 1
  end function dequeue

  integer function next_rand()
    integer, save :: seed = 12345
    seed = mod(seed * 1103 + 4711, 32749)
    next_rand = seed
  end function next_rand

  subroutine tick_stats(n)
    integer, intent(out) :: n
    integer, save :: calls = 0
    calls = calls + 1
    n = calls
  end subroutine tick_stats
end module ring

module grid_fill
  implicit none
contains
  recursive subroutine flood(g, i, j, old, new, filled)
    integer, intent(inout) :: g(:,:)
    integer, intent(in) :: i, j, old, new
    integer, intent(inout) :: filled
    if (i < 1 .or. j < 1 .or. i > size(g, 1) .or. j > size(g, 2)) return
    if (g(i, j) /= old) return
    g(i, j) = new
    filled = filled + 1
    call flood(g, i + 1, j, old, new, filled)
    call flood(g, i - 1, j, old, new, filled)
    call flood(g, i, j + 1, old, new, filled)
    call flood(g, i, j - 1, old, new, filled)
  end subroutine flood
end module grid_fill

program queue_flood
  use ring
  use grid_fill
  implicit none
  integer :: step, arrivals, k, v, ncalls, waits(40), nw, i, j, filled, label
  integer :: grid(10, 10)
  logical :: ok

  nw = 0
  do step = 1, 40
     arrivals = mod(next_rand(), 4)
     do k = 1, arrivals
        call enqueue(step * 10 + k, ok)
     end do
     if (mod(step, 3) /= 0) then
        v = dequeue()
        if (v > 0) then
           nw = nw + 1
           waits(nw) = step - v / 10
        end if
     end if
     call tick_stats(ncalls)
  end do
  print '(a,i4,a,i4,a,i4,a,i4)', 'served', served, ' dropped', dropped, ' left', qcount, ' ticks', ncalls
  print '(a)', 'waits:'
  print '(10I3)', waits(1:nw)
  print '(a,f8.3)', 'mean wait', real(sum(waits(1:nw))) / nw
  print '(a,i3,a,i3)', 'max wait', maxval(waits(1:nw)), ' at', maxloc(waits(1:nw))
  print '(a)', 'queue contents:'
  print '(10I3)', (mod(buf(mod(head + k - 2, cap) + 1), 100), k = 1, qcount)

  ! grid of walls (1) and open cells (0) from the generator
  do j = 1, 10
     do i = 1, 10
        grid(i, j) = merge(1, 0, mod(next_rand(), 10) < 3)
     end do
  end do
  grid(5, :) = 1
  print '(a)', 'grid:'
  print '(10I3)', transpose(grid)
  label = 1
  do j = 1, 10
     do i = 1, 10
        if (grid(i, j) == 0) then
           label = label + 1
           filled = 0
           call flood(grid, i, j, 0, label, filled)
           if (filled > 3) print '(a,i3,a,2i3,a,i3)', 'region', label, ' from', i, j, ' size', filled
        end if
     end do
  end do
  print '(a,i3)', 'regions', label - 1
  print '(10I3)', transpose(grid)
  print '(a,10I3)', 'column sums', sum(grid, dim=1)
  filled = 0
  call flood(grid, 5, 1, 1, 0, filled)
  print '(a,i3)', 'wall cells joined to (5,1):', filled
  print '(a,i3)', 'open after', count_open(grid)
contains
  integer function count_open(g)
    integer, intent(in) :: g(:,:)
    count_open = count(g == 0)
  end function count_open
end program queue_flood

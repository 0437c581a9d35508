! A caller computes a result's size whose bound is an array constructor
! reading the elements of an assumed-shape dummy, from an actual that is
! a section of run-time bounds or an array expression: the actual's
! stand-in is laid out before the constructor's loops.
module spans
  implicit none
  integer, private :: k
contains
  function span(v) result(out)
    integer, intent(in) :: v(:)
    integer :: out(sum((/ (v(k), k = 1, size(v)) /)))
    out = size(v)
  end function span
  subroutine run()
    integer :: w(8), i, n, m
    w = (/ (i, i = 1, 8) /)
    n = 4
    m = size(span(w(1:n)))
    write(*,'(A,I4)') 'a', m
    write(*,'(A,2I4)') 'b', size(span(w(1:n))), size(span(w(8:1:-3)))
    m = n + size(span(w(n - 1:n + 1)))
    write(*,'(A,I4)') 'c', m
    write(*,'(A,4I4)') 'd', (size(span(w(1:i))), i = 1, 4)
    write(*,'(A,2I4)') 'e', size(span(w * 2)), size(span(w(1:n) + 1))
    write(*,'(A,I4)') 'f', sum(span((/ 1, 2, n /)))
  end subroutine run
end module spans

program caller_sizes_shaped_sections
  use spans, only: run
  call run()
end program caller_sizes_shaped_sections

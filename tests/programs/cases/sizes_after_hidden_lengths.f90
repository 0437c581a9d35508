! Entry sizes that read an assumed length through an array constructor or a
! CHARACTER function, after a length computed from the same dummy: the code
! that builds them runs after the prologue has received the hidden length.
module sized_results
  implicit none
  integer, private :: k
contains
  pure integer function count_used(s)
    character(len=*), intent(in) :: s
    count_used = len_trim(s)
  end function count_used
  pure function doubled(s) result(r)
    character(len=*), intent(in) :: s
    character(len=2 * len(s)) :: r
    r = s // s
  end function doubled
  pure integer function total(v)
    integer, intent(in) :: v(:)
    total = sum(v)
  end function total
  ! 1 + 2 + ... + len(s) elements of length len(s).
  function triangle(s) result(out)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: out(sum((/ (k, k = 1, len(s)) /)))
    out = s
  end function triangle
  function by_function(s) result(out)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: out(count_used(doubled(s)))
    out = s
  end function by_function
  function by_total(s) result(out)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: out(total((/ (k, k = 1, len(s)) /)))
    out = s
  end function by_total
  subroutine local_copies(s)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: buf(sum((/ (k, k = 1, len(s)) /)))
    character(len=len(s) + 1) :: mark(count_used(s // 'xx'))
    buf = s
    mark = s // '!'
    write(*,'(A,2I3,1X,A,1X,A)') 'local', size(buf), size(mark), buf(size(buf)), mark(1)
  end subroutine local_copies
  subroutine run()
    character(len=3) :: c(8)
    c = 'q'
    c(1:6) = triangle('xyz')
    write(*,'(8A4)') c
    c = 'q'
    c(1:6) = by_function('abc')
    write(*,'(8A4)') c
    c = 'q'
    c(1:6) = by_total('ijk')
    write(*,'(8A4)') c
    call local_copies('ab')
    call local_copies('wxyz')
  end subroutine run
end module sized_results

program sizes_after_hidden_lengths
  use sized_results, only: triangle, run
  implicit none
  character(len=2) :: two(3)
  character(len=4) :: four(10)
  two = triangle('ab')
  four = triangle('abcd')
  write(*,'(3A3)') two
  write(*,'(10A5)') four
  write(*,'(3I4)') size(triangle('a')), size(triangle('abc')), len(triangle('abcde'))
  call run()
end program sizes_after_hidden_lengths

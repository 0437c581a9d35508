! References to CHARACTER functions whose result length the caller computes
! with a loop (SUM of LEN_TRIM of an array dummy), in expressions that hold
! other run-time lengths and results (substrings, a concatenation, another
! such reference, a POINTER result's) while the length is computed.
module joins
  implicit none
contains
  function glued(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=sum(len_trim(w))) :: r
    integer :: i, p
    p = 0
    do i = 1, size(w)
      r(p + 1:p + len_trim(w(i))) = w(i)
      p = p + len_trim(w(i))
    end do
  end function glued

  function glued_ptr(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=sum(len_trim(w))), pointer :: r
    allocate (r)
    r = glued(w)
  end function glued_ptr
end module joins

program character_results_joined_twice
  use joins
  implicit none
  character(len=4) :: w(3) = (/ 'ab  ', 'cde ', 'f   ' /)
  character(len=20) :: line
  character(len=6), pointer :: p
  integer :: i, j
  print '(a,"|")', glued(w) // glued(w(3:1:-1))
  line = 'klmnopqrst'
  i = 2
  j = 5
  print '(a,"|")', line(i:j) // glued(w)
  print '(a,"|")', line(i:j + 1) // glued(w(2:3)) // line(j:j + 2)
  print '(l1,1x,l1)', glued(w) // line(i:j) == glued(w) // 'lmno', line(i:j) < glued(w)
  line = glued(w(2:3)) // '-' // glued(w(1:2))
  print '(a,"|",i0)', trim(line), len(glued(w(1:1)) // line(1:j) // glued(w))
  p => glued_ptr(w)
  print '(a,"|",i0)', glued(w(3:3)) // p, len(glued(w) // glued_ptr(w(1:2)))
  print '(l1)', glued(w) // p == glued_ptr(w) // glued(w)
  deallocate (p)
end program character_results_joined_twice

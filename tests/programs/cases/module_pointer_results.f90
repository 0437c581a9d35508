! Array POINTER and ALLOCATABLE results of module functions reached by
! USE (their deferred shape comes back from the module file) as arguments
! of SIZE, UBOUND, SHAPE and SUM, and assigned.
module shaped_results
  implicit none
contains
  function ptr(n) result(p)
    integer, intent(in) :: n
    integer, pointer :: p(:)
    allocate(p(n))
    p = 1
  end function ptr

  function al(n) result(p)
    integer, intent(in) :: n
    real, allocatable :: p(:, :)
    allocate(p(n, n + 1))
    p = 2
  end function al
end module shaped_results

program module_pointer_results
  use shaped_results
  implicit none
  integer :: b(4)
  print *, size(ptr(5))
  print *, size(al(2)), size(al(3), 2)
  print *, ubound(al(2)), shape(ptr(3))
  b = ptr(4)
  print *, b, sum(ptr(6)), sum(al(2))
end program module_pointer_results

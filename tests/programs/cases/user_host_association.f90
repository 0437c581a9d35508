module host_tests
  implicit none
contains
  subroutine process(a, n, label, opt)
    real, intent(inout) :: a(:, :)
    integer, intent(in) :: n
    character(len=*), intent(in) :: label
    real, intent(in), optional :: opt
    real, allocatable :: work(:)
    real :: local(n)
    integer :: calls
    calls = 0
    allocate(work(size(a, 1)))
    local = 1.0
    call column_pass(2)
    call column_pass(size(a, 2))
    write (*, '(a, a, i3, f8.2, l2)') label, ' calls', calls, sum(work) + sum(local), has_opt()
  contains
    subroutine column_pass(j)
      integer, intent(in) :: j
      calls = calls + 1
      work = a(:, j) * scale()
      a(:, j) = work + local(1:size(work))
      local(1) = local(1) + 1.0
    end subroutine column_pass
    real function scale()
      scale = 1.0
      if (present(opt)) scale = opt
    end function scale
    logical function has_opt()
      has_opt = present(opt)
    end function has_opt
  end subroutine process

  recursive function tree_sum(depth, acc) result(s)
    integer, intent(in) :: depth
    real, intent(in) :: acc
    real :: s
    real :: mine
    mine = acc + depth
    if (depth == 0) then
      s = mine
    else
      s = helper(depth - 1) + helper(depth - 1)
    end if
  contains
    real function helper(d)
      integer, intent(in) :: d
      helper = tree_sum(d, mine / 2.0)
    end function helper
  end function tree_sum
end module host_tests

program host_association
  use host_tests
  implicit none
  real :: m(3, 4)
  integer :: i
  m = reshape((/ (real(i), i = 1, 12) /), shape(m))
  call process(m, 3, 'plain')
  write (*, '(4f7.1)') (m(i, :), i = 1, 3)
  call process(m(:, 2:4), 5, 'section', 2.0)
  write (*, '(4f7.1)') (m(i, :), i = 1, 3)
  write (*, '(a, f10.4)') 'tree ', tree_sum(4, 1.0)
end program host_association

! Nested ALLOCATABLE components: a gradebook whose students own an
! allocatable array of courses, each owning an allocatable array of
! marks. Deep copies, growth by reallocation, MOVE-free swaps through
! temporaries, functions returning such types, and arrays of them.
module gradebook_mod
  implicit none
  type course
    character(len=8) :: code = ''
    integer, allocatable :: marks(:)
  end type course
  type student
    character(len=10) :: name = ''
    type(course), allocatable :: courses(:)
  end type student
contains
  function new_course(code, marks) result(c)
    character(len=*), intent(in) :: code
    integer, intent(in) :: marks(:)
    type(course) :: c
    c%code = code
    allocate(c%marks(size(marks)))
    c%marks = marks
  end function new_course

  subroutine enrol(s, c)
    type(student), intent(inout) :: s
    type(course), intent(in) :: c
    type(course), allocatable :: tmp(:)
    integer :: n
    if (.not. allocated(s%courses)) then
      allocate(s%courses(1))
      s%courses(1) = c
      return
    end if
    n = size(s%courses)
    allocate(tmp(n + 1))
    tmp(1:n) = s%courses
    tmp(n + 1) = c
    deallocate(s%courses)
    allocate(s%courses(n + 1))
    s%courses = tmp
    deallocate(tmp)
  end subroutine enrol

  real function average(s)
    type(student), intent(in) :: s
    integer :: i, total, cnt
    total = 0
    cnt = 0
    average = 0.0
    if (.not. allocated(s%courses)) return
    do i = 1, size(s%courses)
      if (allocated(s%courses(i)%marks)) then
        total = total + sum(s%courses(i)%marks)
        cnt = cnt + size(s%courses(i)%marks)
      end if
    end do
    if (cnt > 0) average = real(total) / cnt
  end function average

  subroutine show(s)
    type(student), intent(in) :: s
    integer :: i
    write (*, '(a10,":")', advance='no') s%name
    if (allocated(s%courses)) then
      do i = 1, size(s%courses)
        write (*, '(1x,a,"[",i0,"]")', advance='no') trim(s%courses(i)%code), &
             size(s%courses(i)%marks)
      end do
    end if
    write (*, '(a,f7.2)') '  avg', average(s)
  end subroutine show

  function best_course(s) result(c)
    type(student), intent(in) :: s
    type(course) :: c
    integer :: i, k
    real :: m, best
    best = -1.0
    k = 0
    do i = 1, size(s%courses)
      m = real(sum(s%courses(i)%marks)) / size(s%courses(i)%marks)
      if (m > best) then
        best = m
        k = i
      end if
    end do
    c = s%courses(k)
  end function best_course
end module gradebook_mod

program nested_alloc
  use gradebook_mod
  implicit none
  type(student) :: class(3), copy, tmp
  type(course) :: c
  integer :: i

  class(1)%name = 'Noether'
  class(2)%name = 'Hilbert'
  class(3)%name = 'Klein'
  call enrol(class(1), new_course('ALG', (/ 90, 95, 88 /)))
  call enrol(class(1), new_course('TOP', (/ 70, 75 /)))
  call enrol(class(2), new_course('ANA', (/ 60, 80, 100, 90 /)))
  call enrol(class(1), new_course('NUM', (/ 99 /)))
  do i = 1, 3
    call show(class(i))
  end do

  copy = class(1)
  copy%name = 'Copy'
  copy%courses(2)%marks(1) = 0
  call enrol(copy, new_course('LOG', (/ 50, 50 /)))
  call show(copy)
  call show(class(1))
  write (*, '(a,3i4)') 'orig TOP marks', class(1)%courses(2)%marks

  tmp = class(1)
  class(1) = class(2)
  class(2) = tmp
  call show(class(1))
  call show(class(2))

  c = best_course(class(2))
  write (*, '(a,a,a,10i4)') 'best of ', trim(class(2)%name), ': ' // trim(c%code), c%marks
  allocate(class(3)%courses(2))
  class(3)%courses = class(2)%courses(2:3)
  call show(class(3))
  write (*, '(a,l2,l2)') 'allocated', allocated(class(3)%courses), &
       allocated(class(3)%courses(1)%marks)
  deallocate(class(3)%courses(1)%marks)
  call show(class(3))
  write (*, '(a,f7.2)') 'mean of averages', (average(class(1)) + average(class(2))) / 2.0
end program nested_alloc

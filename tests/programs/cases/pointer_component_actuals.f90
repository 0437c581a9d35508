! POINTER components as actual arguments of POINTER dummies: of a plain
! structure, of an element of an allocatable array of structures and of
! a structure reached through a pointer.
module holders
  type holder
    integer, pointer :: p(:) => null()
    real, pointer :: r => null()
    type(holder), pointer :: next => null()
  end type holder
contains
  subroutine fill(q, n)
    integer, pointer :: q(:)
    integer, intent(in) :: n
    integer :: k
    allocate (q(n))
    do k = 1, n
      q(k) = k * k
    end do
  end subroutine fill
  subroutine set_real(s)
    real, pointer :: s
    allocate (s)
    s = 1.5
  end subroutine set_real
  integer function chain_length(h)
    type(holder), pointer :: h
    type(holder), pointer :: c
    chain_length = 0
    c => h
    do while (associated(c))
      chain_length = chain_length + 1
      c => c%next
    end do
  end function chain_length
end module holders

program pointer_component_actuals
  use holders
  type(holder) :: h
  type(holder), allocatable :: hs(:)
  type(holder), pointer :: top
  call fill(h%p, 3)
  call set_real(h%r)
  print *, h%p, h%r
  allocate (hs(2))
  call fill(hs(2)%p, 2)
  print *, hs(2)%p, associated(hs(1)%p)
  allocate (top)
  allocate (top%next)
  allocate (top%next%next)
  call fill(top%next%p, 1)
  print *, chain_length(top), chain_length(top%next), top%next%p
  deallocate (h%p, h%r, hs(2)%p, top%next%p)
end program pointer_component_actuals

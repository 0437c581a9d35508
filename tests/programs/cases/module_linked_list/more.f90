! An external subroutine that adds a node of its own.
subroutine more
  use lists, only: node, head, push
  type(node), pointer :: extra
  call push(7)
  allocate(extra)
  extra%value = 11
  extra%next => head
  head => extra
end subroutine
